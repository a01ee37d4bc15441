#pragma once

#include <QtPlugin>

namespace quorin::domain::api {

// Implemented by every repository: checks, once the repository is wired, that what it needs is there.
class IInitializing
{
public:
    virtual ~IInitializing() = default;
    virtual bool initialize() = 0;
};

} // namespace quorin::domain::api

Q_DECLARE_INTERFACE(quorin::domain::api::IInitializing, "domain::api::IInitializing")
