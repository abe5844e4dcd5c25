#pragma once
// The font of a paragraph label: the fitting's first guess, stepped down
// until the label's whole text fits the label. The label is set up (fixed
// size, text style, text, text padding) but needs no font and no place yet.
// A text that does not fit even in the smallest size is drawn in it, cut
// where the label ends.

#include <windows.h>

#include "ui/result_paragraph_label.h"

// Horizontal paragraphs: the text wrapped at the label's text width, every
// line inside that width and all lines inside its height. Each size is
// measured in a font made as the label's own will be and released at once.
int FitWrappedLabelFont(const ResultParagraphLabel& label, HDC measureDc, int firstGuess);

// Vertical paragraphs: the columns of cells the font gives (ColumnGridOf)
// hold every code unit of `units` inside the text rectangle `rc`.
int FitColumnFont(const RECT& rc, size_t units, int firstGuess);
