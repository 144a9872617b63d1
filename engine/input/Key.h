/*
 * Lists the keys that key events can name; None is zero, and letters and digits each take
 * consecutive values.
 */
#pragma once

namespace engine {

enum class Key {
    None,
    Return,
    KeypadEnter,
    Backspace,
    Delete,
    Escape,
    Tab,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
};

}  // namespace engine
