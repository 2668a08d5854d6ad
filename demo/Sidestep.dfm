object Form2: TForm2
  Left = 200
  Top = 101
  Width = 245
  Height = 190
  Caption = 'Form2'
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Memo1: TMemo
    Left = 24
    Top = 24
    Width = 193
    Height = 89
    Lines.Strings = (
      'This Form is an example of doing '
      'something completely different. This '
      'form can only be shown when the '
      'validation procedure lets you escape '
      'the validation for a while')
    TabOrder = 0
  end
  object Button1: TButton
    Left = 72
    Top = 120
    Width = 89
    Height = 33
    Caption = '&Back'
    TabOrder = 1
    OnClick = Button1Click
  end
end
