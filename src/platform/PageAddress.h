#pragma once
// The address of the page the game runs in (the browser build); empty
// texts on the desktop, where there is no page.
#include <string>

namespace plat {

struct PageAddress {
    std::string fragment;  // after '#', without it
    std::string query;     // after '?', without it
    std::string base;      // the address without the query and the fragment
};

PageAddress pageAddress();

}  // namespace plat
