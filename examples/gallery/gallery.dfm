object GalleryForm: TGalleryForm
  Left = 120
  Top = 90
  Width = 420
  Height = 260
  Caption = 'Gallery'
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 16
    Top = 12
    Caption = 'Tab moves through the &buttons; the timer counts below.'
  end
  object GroupBox1: TGroupBox
    Left = 16
    Top = 36
    Width = 185
    Height = 121
    Caption = 'Group box'
    TabOrder = 0
    OnExit = GroupBox1Exit
    object Button1: TButton
      Left = 16
      Top = 24
      Width = 153
      Height = 25
      Caption = '&Modal form...'
      TabOrder = 0
      OnClick = Button1Click
    end
    object Button2: TButton
      Left = 16
      Top = 56
      Width = 153
      Height = 25
      Caption = '&Hold the focus'
      TabOrder = 1
      OnClick = Button2Click
      OnExit = Button2Exit
    end
    object Label2: TLabel
      Left = 16
      Top = 92
      Caption = 'Left the group 0 times'
    end
  end
  object Button3: TButton
    Left = 216
    Top = 44
    Width = 89
    Height = 25
    Caption = '&Close'
    Default = True
    TabOrder = 1
    OnClick = Button3Click
  end
  object Button4: TButton
    Left = 216
    Top = 76
    Width = 89
    Height = 25
    Caption = 'Disabled'
    Enabled = False
    TabOrder = 2
  end
  object Panel1: TPanel
    Left = 0
    Top = 208
    Width = 412
    Height = 25
    Align = alBottom
    Caption = 'Ticks: 0'
    TabOrder = 3
  end
  object Timer1: TTimer
    Interval = 500
    OnTimer = Timer1Timer
    Left = 344
    Top = 48
  end
end
