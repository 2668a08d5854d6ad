object StandaloneForm: TStandaloneForm
  Left = 100
  Top = 100
  Width = 260
  Height = 160
  Caption = 'Phone extensions'
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 16
    Top = 19
    Caption = 'First name:'
  end
  object Label2: TLabel
    Left = 16
    Top = 45
    Caption = 'Phone Ext:'
  end
  object Korvane1: TKorvane
    Left = 84
    Top = 16
    Width = 121
    Height = 21
    DataField = 'FirstName'
    DataSource = DataSource1
    TabOrder = 0
    Required = True
  end
  object Korvane2: TKorvane
    Left = 84
    Top = 42
    Width = 121
    Height = 21
    DataField = 'PhoneExt'
    DataSource = DataSource1
    TabOrder = 1
    OnValidate = Korvane2Validate
  end
  object Button1: TButton
    Left = 84
    Top = 72
    Width = 75
    Height = 25
    Caption = 'Save'
    TabOrder = 2
    OnClick = Button1Click
  end
  object MsgPanel1: TMsgPanel
    Left = 0
    Top = 108
    Width = 252
    Height = 25
    Align = alBottom
    TabOrder = 3
  end
  object Table1: TTable
    DatabaseName = 'DBDEMOS'
    TableName = 'EMPLOYEE.DB'
    Active = True
  end
  object DataSource1: TDataSource
    DataSet = Table1
  end
end
