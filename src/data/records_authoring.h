// Records that the authoring commands build into the catalogue.
#pragma once

#include <string>
#include <vector>

/// A named list of catalogue object indices: a shop section or a culture's goods.
class ClassClanShopObj {
public:
    std::string name;
    std::vector<int> obj;

    template <class V>
    void fields(V& v) {
        v("name", name)("obj", obj);
    }
};
