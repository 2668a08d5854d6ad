object Form1: TForm
  Left = 0
  Width = 2147483647
  Font.Height = -30000
end
