#pragma once

namespace lm {

// The catalogue ids that the game's rules single out; they cut the id space into ranges.
struct ItemIdConstants {
    int idStarTA = 0;
    int idEndTA = 0;
    int idBinhtuoinuoc = 0;
    int idCua = 0;
    int idThuocno = 0;
    int idKeo = 0;
    int idXeng = 0;
    int idSpeedTime = 0;
};

}  // namespace lm
