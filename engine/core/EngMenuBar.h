#pragma once
// Menu-bar hooks asked by the widget toolkit. This program sets up no menu bar, so the hooks give
// the answers of an absent menu; only the crop helpers do real work.

#include "engine/core/EngTypes.h"

struct _Dimension;

char EngMenuIsOn();
int EngMenuGetVisibleHeight();
char EngMenuMouseMove(int x, int y);
char EngMenuMousePress(char pressed, char right);
char EngMenuIsActive();
// Without a menu these change nothing and return false.
char EngMenuDeactivate();
char EngMenuActivate();
// Crop to a rectangle in virtual units through the device; nothing without a device or for null.
void EngMenuTurnOnCropToDimension(const _Dimension *dimension);
void EngMenuTurnOnCrop(float x, float y, float width, float height);
