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

} // namespace

void registerBitmapResources(std::span<const BitmapResource> table)
{
    tables().push_back(table);
}

std::span<const uint8_t> findBitmapResource(int32_t id)
{
    const auto& all = tables();
    for (auto table = all.rbegin(); table != all.rend(); ++table)
        for (const BitmapResource& resource : *table)
            if (resource.id == id)
                return resource.bmp;
    return {};
}
