/*
 * Returns the operations as a table, with each parameter's direction, name and type in call order.
 * The vector is built anew on each call, so a caller can append its own operations without
 * changing what another caller gets.
 */
#include "webservices/AppServerOperations.h"

namespace webservices {

using namespace soap::def;

std::vector<soap::OperationDef> appServerOperations()
{
    // AS_Execute gives an empty result type where the other six return anyType; its data comes
    // back through the var parameters Params and OwnerData.
    return {
        op("AS_ApplyUpdates",
         {in("ProviderName", "string"), in("Delta", "anyType"), in("MaxErrors", "int"),
          var("OwnerData", "anyType"), out("ErrorCount", "int")},
         "anyType"),
        op("AS_GetRecords",
         {in("ProviderName", "string"), in("Count", "int"), in("Options", "int"), in("CommandText", "string"),
          var("Params", "anyType"), var("OwnerData", "anyType"), out("RecsOut", "int")},
         "anyType"),
        op("AS_DataRequest", {in("ProviderName", "string"), in("Data", "anyType")}, "anyType"),
        op("AS_GetProviderNames", {}, "anyType"),
        op("AS_GetParams", {in("ProviderName", "string"), var("OwnerData", "anyType")}, "anyType"),
        op("AS_RowRequest",
         {in("ProviderName", "string"), in("Row", "anyType"), in("RequestType", "int"), var("OwnerData", "anyType")},
         "anyType"),
        op("AS_Execute",
         {in("ProviderName", "string"), in("CommandText", "string"), var("Params", "anyType"),
          var("OwnerData", "anyType")},
         {}),
    };
}

} // namespace webservices
