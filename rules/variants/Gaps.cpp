// Gaps set-ups and hooks
#include "rules/GenClass.h"
