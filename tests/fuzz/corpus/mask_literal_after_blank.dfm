object Form1: TForm1
  object MaskEdit1: TMaskEdit
    EditMask = '0C F00'
    Text = 'A'
  end
end
