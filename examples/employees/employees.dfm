object EmployeesForm: TEmployeesForm
  Left = 11
  Top = 100
  Width = 258
  Height = 276
  Caption = 'Employees'
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  OnCloseQuery = FormCloseQuery
  object GroupBox1: TGroupBox
    Left = 0
    Top = 0
    Width = 250
    Height = 241
    Caption = 'Editing with normal DBEdits'
    TabOrder = 0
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
    end
    object DBEdit4: TDBEdit
      Left = 80
      Top = 96
      Width = 121
      Height = 21
      DataField = 'PhoneExt'
      DataSource = DataSource1
      MaxLength = 4
      TabOrder = 3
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
    object Button3: TButton
      Left = 18
      Top = 176
      Width = 89
      Height = 26
      Caption = 'Ok'
      TabOrder = 7
      OnClick = Button3Click
    end
    object Button4: TButton
      Left = 136
      Top = 175
      Width = 89
      Height = 27
      Caption = 'Cancel'
      TabOrder = 8
      OnClick = Button4Click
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
end
