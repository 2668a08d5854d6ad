// Graphics.h - the graphics unit: colours, fonts, brushes, pens, canvases and bitmaps.
#pragma once

#include "Bitmap.h"
#include "Canvas.h"
#include "Colors.h"
#include "Graphic.h"
#include "GraphicsObjects.h"
