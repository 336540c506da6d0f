#pragma once
// Declarations of service interfaces: what the language's interface type
// information gives the run time (operations with their parameters and
// result types), independent of what is registered about them.
#include "platform/soap/TypeInfo.h"

#include <QString>
#include <vector>

namespace soap {

enum class Direction { In, Var, Out };

struct ParamInfo {
    QString name;
    const TypeInfo* type = nullptr;
    Direction direction = Direction::In;
};

// Name of the result member in an operation's response message.
inline QString resultMemberName() { return QStringLiteral("return"); }

struct OperationInfo {
    QString name;
    std::vector<ParamInfo> params;
    const TypeInfo* result = nullptr; // nullptr: the operation returns nothing

    // Message classes of a call: the request holds the by-value and var
    // parameters, the response the result (member "return") followed by the
    // var and out parameters; every member is required.
    TypeInfo request;
    TypeInfo response;

    const ParamInfo* param(QStringView name) const;
};

struct InterfaceInfo {
    QString name;
    QString guid; // the interface identifier, "{XXXXXXXX-...}"
    QString unit;
    std::vector<OperationInfo> operations;

    const OperationInfo* operation(QStringView name) const;
};

// Fills `op.request` and `op.response` from its parameters and result.
void buildMessageTypes(OperationInfo& op, const QString& unit);

} // namespace soap
