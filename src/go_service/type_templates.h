#pragma once
// Section texts several Go file kinds share. Each is one template of the registry, so one
// override changes every file kind that uses it.
namespace vantor::go_service {

// A named type and its definition: input structs, the pg and beego persistence models.
extern const char kTypeStruct[];
// A domain entity's or value object's struct, its description as the comment above it.
extern const char kDomainStruct[];

}  // namespace vantor::go_service
