// Poker Square and Poker Shuffle set-ups and hooks
#include "rules/GenClass.h"
