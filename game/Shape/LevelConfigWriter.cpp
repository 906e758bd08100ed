/*
 * Turns a LevelConfig into text by building a tree of json values from the records and dumping it
 * once at the end. The tree type is ordered_json, which keeps members in insertion order, so the
 * order of the assignments is the order in the file. Helpers convert points, point lists and
 * nested blocks while WriteLevelConfig fills the root. DecimalText and MakePoint prepare the
 * component texts that Point later copies out unchanged.
 */
#include "game/Shape/LevelConfigWriter.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

json Point(const PointVer3& p) {
    // A default json value is null, so an explicit object is needed for a point without
    // components.
    json j = json::object();
    // An unset component is left out, since the reader takes only strings here and would refuse a
    // null.
    if (p.x) j["x"] = *p.x;
    if (p.y) j["y"] = *p.y;
    if (p.z) j["z"] = *p.z;
    return j;
}

json Points(const std::vector<PointVer3>& ps) {
    json j = json::array();
    for (const PointVer3& p : ps) j.push_back(Point(p));
    return j;
}

// Calls itself for each child, so the recursion goes as deep as the blocks are nested.
json Tree(const CTreeData& s) {
    json j;
    j["point"] = Point(s.point);
    j["ColorID"] = s.ColorID;
    j["ShapeID"] = s.ShapeID;
    j["ShapeScale"] = Point(s.ShapeScale);
    j["Arrow"] = s.Arrow;
    j["Freeze"] = s.Freeze;
    j["Starsign"] = s.Starsign;
    j["Key"] = s.Key;
    j["Lock"] = s.Lock;
    j["Scissors"] = s.Scissors;
    j["eRope"] = s.eRope;
    j["Boom"] = s.Boom;
    j["UpExits"] = Points(s.UpExits);
    j["DownExits"] = Points(s.DownExits);
    if (s.LiftExits) j["LiftExits"] = Points(*s.LiftExits);
    j["RightExits"] = Points(s.RightExits);
    j["Embedded"] = s.Embedded;
    // Starting from an array makes a block without children write [] and not null.
    json kids = json::array();
    for (const CTreeData& c : s.Children) kids.push_back(Tree(c));
    j["Children"] = kids;
    j["CoverCount"] = s.CoverCount;
    return j;
}

}  // namespace

std::string DecimalText(double v) {
    // For example, -0.824 becomes -82.4, rounds to -82 and ends as -0.82.
    v = std::round(v * 100) / 100;
    if (v == 0) return "0";  // never "-0"
    // Whole values skip the trimming below, which would cut "3.00" to "3."; the bound keeps the
    // cast within long long.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    return s;
}

PointVer3 MakePoint(double x, double y, double z) { return {DecimalText(x), DecimalText(y), DecimalText(z)}; }

std::string WriteLevelConfig(const LevelConfig& c) {
    json j;
    j["ID"] = c.ID;
    j["CreameraSize"] = c.CreameraSize;
    j["CreameraPoint"] = Point(c.CreameraPoint);
    j["RunTime"] = c.RunTime;
    j["Width"] = c.Width;
    j["Height"] = c.Height;
    j["MapData"] = c.MapData;
    json walls = json::array();
    // A braced list whose entries are all pairs starting with a string becomes a json object.
    for (const CWallData& w : c.wallDatas)
        walls.push_back(json{{"point", Point(w.point)}, {"ColorID", w.ColorID}, {"WallType", w.WallType},
                             {"bOpen", w.bOpen}, {"ObjName", w.ObjName}, {"DoorPoint", Points(w.DoorPoint)},
                             {"bFreeze", w.bFreeze}, {"bLock", w.bLock}});
    j["wallDatas"] = walls;
    json gates = json::array();
    for (const CWalkData& g : c.walkDatas) gates.push_back(json{{"walkID", g.walkID}, {"Point", Point(g.Point)}});
    j["walkDatas"] = gates;
    json shapes = json::array();
    for (const CTreeData& s : c.shapeDatas) shapes.push_back(Tree(s));
    j["shapeDatas"] = shapes;
    json obs = json::array();
    for (const CObstacles& o : c.obstacles)
        obs.push_back(json{{"ObstacleID", o.ObstacleID}, {"ColorID", o.ColorID}, {"Point", Point(o.Point)}});
    j["obstacles"] = obs;
    j["bGuide"] = c.bGuide;
    j["startPoint"] = Point(c.startPoint);
    j["endPoint"] = Point(c.endPoint);
    // UTF-8 stays as it is; a text that is not valid UTF-8 is written with replacement characters
    // rather than throwing.
    return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}
