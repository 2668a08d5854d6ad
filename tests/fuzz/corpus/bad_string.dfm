object Root1: TFuzzGadget
  Caption = 'unterminated
end
