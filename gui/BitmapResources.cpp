/*
 * Keeps two process-wide lists, tables and finders, and searches them for a bitmap's bytes. Only
 * spans and function pointers are stored, so the registered data must outlive its use.
 */
#include "BitmapResources.h"

#include <vector>

namespace {

// A function-local table, so registrations from other files' static
// initialisers find it constructed whatever the start-up order.
std::vector<std::span<const BitmapResource>>& tables()
{
    static std::vector<std::span<const BitmapResource>> registered;
    return registered;
}

std::vector<BitmapResourceFinder>& finders()
{
    static std::vector<BitmapResourceFinder> registered;
    return registered;
}

} // namespace

void registerBitmapResources(std::span<const BitmapResource> table)
{
    tables().push_back(table);
}

void registerBitmapResourceFinder(BitmapResourceFinder finder)
{
    finders().push_back(finder);
}

std::span<const uint8_t> findBitmapResource(int32_t id)
{
    const auto& all = tables();
    // Walked from the newest table back, so a later registration overrides an earlier one.
    for (auto table = all.rbegin(); table != all.rend(); ++table)
        for (const BitmapResource& resource : *table)
            if (resource.id == id)
                return resource.bmp;
    // Finders run only when no table has the id, in order of registration, and the first non-empty
    // answer wins.
    for (BitmapResourceFinder finder : finders())
        if (auto bmp = finder(id); !bmp.empty())
            return bmp;
    return {};
}
