// The card host of the card tests (see CardsTestHost.h).

#include "CardsTestHost.h"

CardsTestWorld &CardsWorld()
{
    static CardsTestWorld world;
    return world;
}
