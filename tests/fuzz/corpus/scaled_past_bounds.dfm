object Form1: TForm1
  Left = 11
  Top = 100
  Width = 640
  Height = 299
  Caption = 'Korvane component demo program'
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 01
  TextHeight = 13
  OnCreate = FormCreate
  object MsgPanel1: TMsgPanel
    Left = 0
    Top = 247
    Width = 632
    Height = 25
    Align = alBottom
    TabOrder = 0
    LockButtonGlyph.Data = {
      76010000424D7601000000000000760000002800000020000000100000000100
      0400000000000001000000000000000000001000000000000000000000000000
      80000080000000808000800000008000800080800000C0C0C000808080000000
      FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
      3333333333333333333333000000000000333388888888888833330BBBB00BBB
      10333387777887778833330BBBB00BBB10333387777887778833330BBB0000BB
      10333387778888778833330FBB0000BB1033338F778888778833330FBBB00BBB
      1033338F777887778833330FFBBBBBBBB033338FF77777777833330000000000
      0033338888888888883333307033330703333338F833338F8333333070333307
      03333338F833338F833333307033330703333338F833339F8333333080333308
      033333387833338783333333087777803333333387FFFF783333333330000003
      3333333338888883333333333333333333333333333333333333}
    LockButtonHeight = 18
    LockButtonWidth = 18
    LockButtonTop = 3
    LockButtonLeft = 2
    LockButtonNumGlyphs = 2
    ColorTime = 1000
    WarningTime = 3000
    WarningBGColor0 = clLime
    WarningBGColor1 = clYellow
    WarningBGColor2 = clRed
  end
  object Memo2: TMemo
    Left = 256
    Top = 8
    Width = 121
    Height = 233
    Lines.Strings = (
      'Memo2')
    ReadOnly = True
    TabOrder = 1
  end
  object GroupBox1: TGroupBox
    Left = 0
    Top = 0
    Width = 250
    Height = 241
    Caption = 'Editing with normal DBEdits'
    TabOrder = 2
    OnExit = GroupBox1Exit
    object Label1: TLabel
      Left = 16
      Top = 24
      Caption = 'Employee #:'
    end
    object Label2: TLabel
      Left = 16
      Top = 50
      Caption = 'First name:'
    end
    object Label3: TLabel
      Left = 16
      Top = 75
      Caption = 'Last name:'
    end
    object Label4: TLabel
      Left = 16
      Top = 101
      Caption = 'Phone Ext:'
    end
    object Label5: TLabel
      Left = 16
      Top = 126
      Caption = 'Salary:'
    end
    object Label6: TLabel
      Left = 16
      Top = 152
      Caption = 'Hire date:'
    end
    object DBEdit1: TDBEdit
      Left = 80
      Top = 20
      Width = 121
      Height = 21
      DataField = 'EmpNo'
      DataSource = DataSource1
      MaxLength = 0
      TabOrder = 0
      OnEnter = DBEdit1Enter
      OnExit = DBEdit1Exit
    end
    object DBEdit2: TDBEdit
      Left = 80
      Top = 45
      Width = 121
      Height = 21
      DataField = 'FirstName'
      DataSource = DataSource1
      MaxLength = 15
      TabOrder = 1
      OnEnter = DBEdit2Enter
      OnExit = DBEdit2Exit
    end
    object DBEdit3: TDBEdit
      Left = 80
      Top = 70
      Width = 121
      Height = 21
      DataField = 'LastName'
      DataSource = DataSource1
      MaxLength = 20
      TabOrder = 2
      OnEnter = DBEdit3Enter
      OnExit = DBEdit3Exit
    end
    object DBEdit4: TDBEdit
      Left = 80
      Top = 92
      Width = 121
      Height = 21
      DataField = 'PhoneExt'
      DataSource = DataSource1
      MaxLength = 4
      TabOrder = 3
      OnEnter = DBEdit4Enter
      OnExit = DBEdit4Exit
    end
    object DBEdit5: TDBEdit
      Left = 80
      Top = 122
      Width = 121
      Height = 21
      DataField = 'Salary'
      DataSource = DataSource1
      MaxLength = 0
      TabOrder = 4
      OnEnter = DBEdit5Enter
    end
    object DBEdit6: TDBEdit
      Left = 80
      Top = 148
      Width = 121
      Height = 21
      DataField = 'HireDate'
      DataSource = DataSource1
      MaxLength = 0
      TabOrder = 5
      OnEnter = DBEdit6Enter
    end
    object DBNavigator1: TDBNavigator
      Left = 16
      Top = 208
      Width = 211
      Height = 25
      DataSource = DataSource1
      VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit]
      TabOrder = 6
      OnClick = DBNavigator1Click
    end
    object Button1: TButton
      Left = 206
      Top = 68
      Width = 36
      Height = 24
      Caption = '&Find'
      TabOrder = 7
      OnClick = Button1Click
    end
    object Button3: TButton
      Left = 18
      Top = 176
      Width = 89
      Height = 26
      Caption = 'Ok'
      TabOrder = 8
      OnClick = Button3Click
    end
    object Button4: TButton
      Left = 136
      Top = 175
      Width = 89
      Height = 27
      Caption = 'Cancel'
      TabOrder = 9
      OnClick = Button4Click
    end
  end
  object GroupBox2: TGroupBox
    Left = 380
    Top = 0
    Width = 250
    Height = 241
    Caption = 'Editing with Validated DBEdit'
    TabOrder = 3
    OnExit = GroupBox2Exit
    object Label7: TLabel
      Left = 16
      Top = 23
      Caption = 'Emplyee #:'
    end
    object Label8: TLabel
      Left = 16
      Top = 49
      Caption = 'First name:'
    end
    objEct Label9: TLabel
      Left = 16
      Top = 75
      Caption = 'Last name:'
    end
    object Label10: TLabel
      Left = 16
      Top = 100
      Caption = 'Phone Ext:'
    end
    object Label11: TLabel
      Left = 16
      Top = 126
      Caption = 'Salary:'
    end
    object Label12: TLabel
      Left = 16
      Top = 152
      Caption = 'Hire date:'
    end
    object Korvane1: TKorvane
      Left = 84
      Top = 19
      Width = 121
      Height = 21
      DataField = 'EmpNo'
      DataSource = DataSource2
      MaxLength = 0
      TabOrder = 0
      Text = '2'
      Valid = True
      Required = False
      OnValidate = Korvane1Validate
      CtlNames.Strings = (
        'Button6')
      OnEnter = Korvane1Enter
    end
    object Korvane2: TKorvane
      Left = 84
      Top = 45
      Width = 121
      Height = 21
      DataField = 'FirstName'
      DataSource = DataSource2
      MaxLength = 15
      TabOrder = 1
      Text = 'Riveriv'
      Valid = True
      Required = True
      CtlNames.Strings = (
        'Button6')
      OnEnter = Korvane2Enter
    end
    object Korvane3: TKorvane
      Left = 84
      Top = 70
      Width = 121
      Height = 21
      DataField = 'LastName'
      DataSource = DataSource2
      MaxLength = 20
      TabOrder = 2
      Text = 'Doveri'
      Valid = True
      Required = False
      OnValidate = Korvane3Validate
      CtlNames.Strings = (
        'Button2'
        'Button6')
      OnEnter = Korvane3Enter
    end
    object Korvane4: TKorvane
      Left = 84
      Top = 96
      Width = 121
      Height = 21
      DataField = 'PhoneExt'
      DataSource = DataSource2
      MaxLength = 4
      TabOrder = 3
      Text = '250'
      Valid = True
      Required = False
      OnValidate = Korvane4Validate
      CtlNames.Strings = (
        'Button6')
      OnEnter = Korvane4Enter
    end
    object Korvane5: TKorvane
      Left = 84
      Top = 122
      Width = 121
      Height = 21
      DataField = 'Salary'
      DataSource = DataSource2
      MaxLength = 0
      TabOrder = 4
      Text = '40000'
      Valid = True
      DefaultValue = '39995'
      Required = False
      CtlNames.Strings = (
        'Button6')
      OnEnter = Korvane5Enter
    end
    object Korvane6: TKorvane
      Left = 84
      Top = 148
      Width = 121
      Height = 21
      DataField = 'HireDate'
      DataSource = DataSource2
      EditMask = '!99/99/00;1;_'
      MaxLength = 8
      TabOrder = 5
      Text = '28-12-88'
      Valid = True
      Required = False
      OnValidate = Korvane6Validate
      CtlNames.Strings = (
        'Button6')
      OnEnter = Korvane6Enter
    end
    object DBNavigator2: TDBNavigator
      Left = 16
      Top = 208
      Width = 211
      Height = 25
      DataSource = DataSource2
      VisibleButtons = [nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit]
      TabOrder = 6
      OnClick = DBNavigator2Click
    end
    object Button2: TButton
      Left = 209
      Top = 70
      Width = 38
      Height = 22
      Caption = '&Find'
      Enabled = False
      TabOrder = 7
      OnClick = Button2Click
    end
    object Button5: TButton
      Left = 19
      Top = 177
      Width = 89
      Height = 25
      Caption = 'Ok'
      TabOrder = 8
      OnClick = Button5Click
    end
    object Button6: TButton
      Left = 138
      Top = 177
      Width = 89
      Height = 25
      Caption = 'Cancel'
      TabOrder = 9
      OnClick = Button6Click
    end
  end
  object Table1: TTable
    DatabaseName = 'DBDEMOS'
    TableName = 'EMPLOYEE.DB'
    Active = True
  end
  object DataSource1: TDataSource
    DataSet = Table1
  end
  object Table2: TTable
    DatabaseName = 'DBDEMOS'
    TableName = 'EMPLOYEE.DB'
    Active = True
  end
  object DataSource2: TDataSource
    DataSet = Table2
  end
end
