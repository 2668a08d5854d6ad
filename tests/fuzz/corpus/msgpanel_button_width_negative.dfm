object Form1: TForm
  Width = 300
  Height = 120
  object MsgPanel1: TMsgPanel
    Height = 25
    LockButtonWidth = -1
  end
end
