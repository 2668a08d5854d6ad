object Form1: TForm
  Left = 10
  Top = 10
  Width = 400
  Height = 300
  ActiveControl = Edit1
  Caption = 'Seed'
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 60
    Height = 13
    Alignment = taCenter
    Caption = '&Name'
    FocusControl = Edit1
    WordWrap = True
  end
  object Edit1: TEdit
    Left = 8
    Top = 24
    Width = 120
    Height = 21
    CharCase = ecUpperCase
    MaxLength = 5
    PasswordChar = '*'
    Text = 'x'
  end
  object MaskEdit1: TMaskEdit
    Left = 8
    Top = 48
    Width = 120
    Height = 21
    EditMask = '!99/99/00;1;_'
    Text = '12/12/12'
  end
  object Memo1: TMemo
    Left = 140
    Top = 8
    Width = 120
    Height = 60
    Lines.Strings = (
      'a'
      'b')
    ScrollBars = ssVertical
  end
  object GroupBox1: TGroupBox
    Left = 140
    Top = 80
    Width = 120
    Height = 60
    Caption = 'Group'
  end
  object Panel1: TPanel
    Left = 0
    Top = 200
    Width = 392
    Height = 60
    Align = alBottom
    BevelInner = bvLowered
    BevelWidth = 2
    BorderWidth = 3
    Caption = 'Panel'
    object Button1: TButton
      Left = 8
      Top = 8
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
    end
    object SpeedButton1: TSpeedButton
      Left = 90
      Top = 8
      Width = 25
      Height = 25
      Caption = 'S'
      NumGlyphs = 2
    end
  end
  object Timer1: TTimer
    Interval = 100
    Left = 300
    Top = 8
  end
end
