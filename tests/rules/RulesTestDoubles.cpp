// The world the rules tests run the engine in (see RulesTestDoubles.h).

#include "tests/rules/RulesTestDoubles.h"

#include <string>

#include "engine/core/EngLanguages.h"

RulesWorld::RulesWorld()
{
    options.endGameCards = 0;
    SetAnim(&instantAnim);
}

RulesWorld::~RulesWorld()
{
    kivCards.reset();
    gen.reset();
}

bool RulesLoadProjectTexts()
{
    const std::string root = std::string(CORVELLA_SOURCE_DIR) + "/data/texts/";
    return EngLanguagesInit((root + "Texts").c_str(), nullptr, true) &&
           EngLanguagesInitAddExtraTextsPath((root + "CommonTexts").c_str()) &&
           EngLanguagesInitAddExtraTextsPath((root + "CardsTexts").c_str()) && EngLanguagesInitFinished();
}

void RulesFreeTexts()
{
    EngLanguagesFreeAll();
}

void RulesUseProjectLayouts()
{
    GenClass::SetLayoutFilePath((std::string(CORVELLA_SOURCE_DIR) + "/data/layouts/0110.txt").c_str());
}
