#pragma once
// InGameCC: the in-game button column. Declared with what the rules engine calls of it.

class InGameCC
{
public:
    // Enables or disables the Undo and Redo buttons from GenClass::CanUndo and CanRedo; nothing
    // while a card animation runs.
    void UpdateUndoRedoButtons();
};
