#pragma once
// The answer to a modal question, as the codes the game keeps it by. Plain C++, so that the
// game state can hold an answer without knowing the dialog that asked.

enum ModalResult {
    mrNone = 0, // nothing asked yet
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
};
