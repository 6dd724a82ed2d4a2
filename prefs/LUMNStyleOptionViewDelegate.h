#pragma once

#include "platform/objc/Selector.h"

class LUMNStyleOptionView;

// What a style tile's delegate answers: `selectedOption:`, sent with the tile
// when a press on a tile whose style is not the chosen one ends. The picker
// cell is the delegate of its tiles.
namespace LUMNStyleOptionViewDelegate {

using SelectedOption = void(LUMNStyleOptionView*);

inline SEL selectedOption() {
    return objc::sel<"selectedOption:">();
}

} // namespace LUMNStyleOptionViewDelegate
