object Root1: TFuzzGadget
  Count = -12
  Size = $FFFF
  Flag = False
  Kind = fkThree
  Kinds = [fkTwo, fkOne]
  Caption = 'It''s'#13#10 +
    'caf'#233
  Letter = #9
  Hue = huRed
  Ratio = 2.5e-3
  Lines.Strings = (
    'one'
    'two')
  Link = Child1
  OnPing = Handler
  object Child1: TFuzzGadget
    Link = Root1
    Left = 24
    Top = 16
    object Inner1: TFuzzGadget
      Count = 1
    end
  end
end
