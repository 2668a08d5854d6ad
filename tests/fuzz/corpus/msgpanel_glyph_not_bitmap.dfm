object Form1: TForm
  Width = 300
  Height = 120
  object MsgPanel1: TMsgPanel
    Height = 25
    LockButtonGlyph.Data = {0400000001020304}
  end
end
