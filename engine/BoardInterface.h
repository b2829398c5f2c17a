#pragma once

#include <string_view>

namespace ordavia {

// The board elements that the game flow drives.
enum class Element { CBottun, Title, BBoard, Kekka, KTen, KLevel };

// The element operations of the main window. Index is the element's index in
// its control array (0-2 for CBottun, Title and Kekka; 0 for the others).
class BoardInterface {
public:
    virtual ~BoardInterface() = default;

    virtual void SetCaption(Element element, int index, std::string_view caption) = 0;
    virtual void SetVisible(Element element, int index, bool visible) = 0;
};

} // namespace ordavia
