// The shop screen: its buttons (the between-level screens' shop buttons, the twenty shelf
// places, the info dialog's buy and close buttons, the shop's close button), its background
// ("ShopWindow.jpg" as the surface "BackGroundShop", freed when the shop closes) and the
// flight of a bought amulet from its shelf place to the player's row.
#include <algorithm>
#include <cmath>

#include "game/progression/shop.h"
#include "shell/frame/frame_compose.h"
#include "shell/kel_game_engine.h"
#include "shell/screens/screens.h"
#include "ui/engine/kel_interface_object.h"

namespace zv {

namespace {

constexpr const char* kShopPicture = "ShopWindow.jpg";
constexpr const char* kShopSurface = "BackGroundShop";
constexpr const char* kFlightSparkle = "efSparkleFishka.xml";

bool WidgetRectOf(TKelGameEngine& game, const std::string& widget, TRect& rect) {
  const auto* w = game.Ui.GetObjectAs<TKelInterfaceObject>(widget);
  if (w == nullptr) return false;
  rect = {w->ScreenX, w->ScreenY, w->ScreenX + w->Width(), w->ScreenY + w->Height()};
  return true;
}

void BuildShopBackground(TKelGameEngine& game) {
  if (game.Surfaces.IndexOfSurface(kShopSurface) < 0 && game.Archive != nullptr)
    game.Surfaces.LoadJPEGFromFolder(*game.Archive, kShopSurface, kShopPicture);
  game.Surfaces.FillSurface(kBackgroundSurface, 0);
  game.Surfaces.DrawSurface(kShopSurface, kBackgroundSurface, 0, 0);
}

// The amulet just bought, on its way from its shelf place to its place in the player's row.
void DrawFlyingAmulet(TScreenFlow& flow) {
  const TShopState& shop = flow.Shop;
  if (shop.Flying < 0 || static_cast<size_t>(shop.Flying) >= shop.Places.size()) return;
  TKelGameEngine& game = flow.Game;
  const TAmuletInShop& place = shop.Places[static_cast<size_t>(shop.Flying)];
  TRect from, to;
  if (!WidgetRectOf(game, "WShop_B" + place.Name, from) || !WidgetRectOf(game, "WShop_L" + place.Name, to)) return;
  const double t = std::clamp(static_cast<double>(flow.Now() - shop.FlyStart) / kAmuletFlightMs, 0.0, 1.0);
  const double ease = t * t * (3 - 2 * t);
  const TSurfaceSize size = game.Surfaces.GetSurfaceSize(place.Picture);
  // It shrinks from its shelf picture to the size of the small one as it goes.
  const double startX = (from.Left + from.Right) / 2.0, startY = (from.Top + from.Bottom) / 2.0;
  const double endX = (to.Left + to.Right) / 2.0, endY = (to.Top + to.Bottom) / 2.0;
  const double x = startX + (endX - startX) * ease, y = startY + (endY - startY) * ease - 60 * std::sin(M_PI * t);
  const bool small = t > 0.5;
  const std::string& picture = small ? place.SmallPicture : place.Picture;
  const TSurfaceSize drawn = small ? game.Surfaces.GetSurfaceSize(place.SmallPicture) : size;
  const int32_t left = static_cast<int32_t>(std::lround(x)) - drawn.Width / 2;
  const int32_t top = static_cast<int32_t>(std::lround(y)) - drawn.Height / 2;
  game.Surfaces.DrawWithAlphaChannel(picture, kFrameSurface, left, top, 255);
}

TProgression& Campaign(TScreenFlow& flow) { return flow.Campaign(); }

}  // namespace

void RegisterShopHandlers(TScreenFlow& flow) {
  THostMethods& m = flow.Game.Ui.HostMethods;
  for (const char* open : {"WBetweenLevel_BShop_MouseUp", "WBetweenLevelStacker_BShop_MouseUp"})
    m.Add(open, [&flow, open] {
      flow.Guard(open, [&] {
        OpenShop(Campaign(flow), flow.Shop);
        flow.Game.Frame.ShopBackgroundBuilt = false;
        FillRedrawRect(flow.Game, {0, 0, kScreenWidth - 1, kScreenHeight - 1});
      });
    });
  for (size_t i = 0; i < kShopAmulets.size(); ++i) {
    const std::string handler = std::string("WShop_B") + kShopAmulets[i] + "_MouseUp";
    m.Add(handler, [&flow, i, handler] {
      flow.Guard(handler.c_str(), [&] { AskAmulet(Campaign(flow), flow.Shop, static_cast<int32_t>(i), flow.Now()); });
    });
  }
  m.Add("WAmuletInfo_BBuy_MouseUp",
        [&flow] { flow.Guard("WAmuletInfo_BBuy_MouseUp", [&] { BuyAmulet(Campaign(flow), flow.Shop, flow.Now()); }); });
  m.Add("WAmuletInfo_BClose_MouseUp",
        [&flow] { flow.Guard("WAmuletInfo_BClose_MouseUp", [&] { CloseAmuletInfo(Campaign(flow), flow.Shop); }); });
  m.Add("WShop_BClose_MouseUp", [&flow] {
    flow.Guard("WShop_BClose_MouseUp", [&] {
      flow.DeleteEffects({kFlightSparkle});
      // The shop's background is not kept between visits.
      flow.Game.Surfaces.DeleteSurface(kShopSurface);
      flow.Follow(CloseShop(Campaign(flow), flow.Shop));
    });
  });

  TFrameLayerHooks& layers = flow.Game.Frame.Layers;
  layers.BuildShopBackground = [&flow] { BuildShopBackground(flow.Game); };
  layers.ShopAmulets = [&flow] { DrawFlyingAmulet(flow); };
}

void TickShop(TScreenFlow& flow) {
  if (flow.Shop.Flying < 0) return;
  const int32_t flying = flow.Shop.Flying;
  LandFlyingAmulet(flow.Campaign(), flow.Shop, flow.Now());
  if (flow.Shop.Flying < 0) {
    TRect row;
    const std::string name = flow.Shop.Places[static_cast<size_t>(flying)].Name;
    if (WidgetRectOf(flow.Game, "WShop_L" + name, row))
      flow.Host.StartEffect({"", kFlightSparkle, (row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2,
                             flow.Shop.Places[static_cast<size_t>(flying)].SmallPicture, 0});
  }
}

}  // namespace zv
