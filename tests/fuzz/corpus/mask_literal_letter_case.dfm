object Form1: TForm1
  object MaskEdit1: TMaskEdit
    EditMask = 'j00'
    CharCase = ecUpperCase
  end
end
