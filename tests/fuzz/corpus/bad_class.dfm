object Root1: TNoSuchClass
  object Root1: TFuzzGadget
  end
end
