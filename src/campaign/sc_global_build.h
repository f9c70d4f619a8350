// The market and businesses of a map building.
#pragma once

#include <vector>

#include "data/records_catalogue.h"
#include "data/records_units.h"
#include "engine/scene.h"

// The game's records hold handles to this class and include this header, so it
// must not include records.h back; records_units.h only forward-declares it.
class sc_global_build : public engine::Component {
public:
    std::vector<int> product_price;                  // stock of each goods class, by EnumProductPriceType
    std::vector<ClassInventoryItem> buyed_products;  // items the player bought here; resold at a loss
    std::vector<ClassBuildBuisnes> create_buisness = std::vector<ClassBuildBuisnes>(5);  // the business slots
};
