object Root1: TFuzzGadget
  Kind = fkFour
  Link = Nobody
  OnPing = Other
