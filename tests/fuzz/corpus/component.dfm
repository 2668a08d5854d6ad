object DataModule1: TComponent
  Tag = 1
  object Helper1: TComponent
    Left = 24
    Top = 16
  end
end
