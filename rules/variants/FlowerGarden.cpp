// Flower Garden family: Flower Garden, Bouquet, Wildflower set-ups and hooks
#include "rules/GenClass.h"
