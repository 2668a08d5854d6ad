object F: TForm
  Position = poDefault
  Visible = True
end
