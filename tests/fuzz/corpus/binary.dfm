object Root1: TFuzzGadget
  Data = {
    00FF10}
  Caption = #$1F600
end
