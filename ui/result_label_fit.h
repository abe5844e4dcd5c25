#pragma once
// The font of a paragraph label: the fitting's first guess, stepped down
// until the label's text, measured as the label draws it, fits the label.
// The label is set up (fixed size, text style, text, text padding) but needs
// no font and no place yet; each size is measured in a font made as the
// label's own will be and released at once.

#include <windows.h>

#include "duilib/UIlib.h"
#include "ui/result_zlabel.h"

// Horizontal paragraphs: the text wrapped at the label's text width, against
// the text rectangle's height.
int FitWrappedLabelFont(const DuiLib::CLabelUI& label, HDC measureDc, int firstGuess);

// Vertical paragraphs: the column of cells down the label, against the text
// rectangle's height. The cells' pitch follows the label's width, not the
// font: a smaller size helps only a glyph taller than its cell, and a column
// whose cells alone overrun the label keeps the first guess.
int FitColumnLabelFont(const ResultZlabel& label, HDC measureDc, int firstGuess);
