object DataModule1: TComponent
  Tag = 1
  object Helper1: TComponent
    Tag = 42
    Left = 24
    Top = 16
  end
  object Helper2: TComponent
    Left = 96
    Top = 16
  end
end
