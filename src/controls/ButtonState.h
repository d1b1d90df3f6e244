#pragma once

// The look a menu button is drawn in. Pressed: the left button is held down
// over a button that is up. Down: the button's toggled state is on.
enum class ButtonState { Up, Disabled, Pressed, Down };
