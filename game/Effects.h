#pragma once
// Effects: the foundation effects. Declared with what the rules engine calls of it.

class Effects
{
public:
    void StopAll();
};
