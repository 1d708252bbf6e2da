#pragma once

#include <string>

namespace benchdoc {

// A document shaped like the configuration: nested groups of items, each with short-keyed
// sections of numbers, flags, texts with escapes, ranges and item maps.
inline std::string ConfigurationDocument(std::size_t targetBytes) {
    std::string doc = R"({"groups":[{"ROOT":{"items":[],"subgroups":[)";
    int id = 100;
    bool firstGroup = true;
    while (doc.size() < targetBytes) {
        if (!firstGroup) doc += ',';
        firstGroup = false;
        doc += R"({"GROUP_)" + std::to_string(id) + R"(":{"items":[)";
        for (int i = 0; i < 20; ++i, ++id) {
            if (i) doc += ',';
            doc +=
                R"({"id":)" + std::to_string(id) + R"(,"name":"Rifleman%)" + std::to_string(id) +
                R"(","data":{"C":{"n":"Rifle%Squad","dsc":"Holds\nthe\u00e9line \"well\"","c":{"272":150},)"
                R"("hr":[{"155":10},{"148":25}],"ur":7,"iv":0},"A":{"af":1,"ar":3.75,"armx":4.5,"as":0.8,)"
                R"("asv":1.25,"atv":"0.5:1.5:3","hp":12.5,"hpmx":30,"hs":0.015625,"ip":1,"lp":{"311":0}},)"
                R"("W":{"iw":1,"s":2,"cb":0,"at":-1.5e-2},"R":{"ox":0.1,"oy":-0.25,"sc":1.1}}})";
        }
        doc += R"(],"subgroups":[]}})";
    }
    doc += "]}}]}";
    return doc;
}

}  // namespace benchdoc
