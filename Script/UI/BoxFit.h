// One family of message and question boxes: a box takes the smallest of a
// few sizes its words fit in, and lays out its words, an optional row (a
// price, the coins offered) and its buttons with the same margins in every
// box, the buttons on the bottom band inside the border.
#pragma once
#include <vector>

class Widget;

class BoxFit {
 public:
  struct Size {
    float width, height;
  };
  // The sizes, smallest first: three widths for the longest word, three
  // heights for the lines.
  static constexpr Size kSizes[] = {{560, 320}, {640, 320}, {720, 320}, {640, 380}, {720, 380}, {720, 460}};

  // Where a row goes: on its own above the buttons (a price), or in the
  // gap the words leave for it on their last line (the coins offered).
  enum class Row { Own, OnLastLine };

  // `box` is the panel picture; `layers` are widgets laid over it at its
  // size (a box's alternative layouts); `row` may be null. Returns the size
  // chosen.
  static Size Fit(Widget* box, Widget* text, Widget* row, const std::vector<Widget*>& buttons,
                  const std::vector<Widget*>& layers = {}, Row place = Row::Own);
  // The buttons of a layout: its direct children that take taps.
  static std::vector<Widget*> ButtonsOf(Widget* layout);
};
