#pragma once
// The meal chart on paper: one landscape page.

class QPrinter;
class THorse;

// Prints the horse's meal chart on one landscape page of Printer, or of the default
// printer when Printer is null; the document is named after the horse. When there is no
// printer or the page cannot be printed, the user is told that the printer failed and
// false is returned; only a page that went out is followed by the "Printing" message.
// Never throws.
bool PrintMealchart(THorse& Horse, QPrinter* Printer = nullptr);
