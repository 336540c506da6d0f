/*
 * Finds operations and parameters by a linear, case-sensitive name search that gives null when
 * nothing matches, and derives an operation's message types from its declaration.
 */
#include "platform/soap/InterfaceInfo.h"

namespace soap {

const ParamInfo* OperationInfo::param(QStringView name) const
{
    for (const ParamInfo& p : params) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

const OperationInfo* InterfaceInfo::operation(QStringView name) const
{
    for (const OperationInfo& op : operations) {
        if (op.name == name)
            return &op;
    }
    return nullptr;
}

// Both types start afresh, so a repeated call does not double the members. The result goes in
// first, at index 0, where Invoker::readResponse expects it.
void buildMessageTypes(OperationInfo& op, const QString& unit)
{
    op.request = TypeInfo{};
    op.request.kind = Kind::Object;
    op.request.name = op.name;
    op.request.unit = unit;
    op.response = op.request;
    op.response.name = op.name + QStringLiteral("Response");
    if (op.result)
        op.response.members.push_back({resultMemberName(), op.result, false});
    for (const ParamInfo& p : op.params) {
        if (p.direction != Direction::Out)
            op.request.members.push_back({p.name, p.type, false});
        if (p.direction != Direction::In)
            op.response.members.push_back({p.name, p.type, false});
    }
}

} // namespace soap
