object FormG: TForm
 object Form1: TForm
  Left = 726end Left = 726end
