-- Drives headless Ardour (ardour7-lua, dummy backend) for the Ardour check.
--
--   create <folder> <LV2|VST3>  new session "lira" in <folder>/session: one stereo track holding a
--                               bounced sung region and LIRA; humanise off (so renders repeat
--                               exactly); snapshot "defaults" saved; then key D and voice 3 on,
--                               rendered twice through the track ("live", "live-again", each
--                               after Ardour restarts the plug-in) and saved as "lira".
--   resave <folder> <LV2|VST3>  reload "lira", check LIRA is on the track (and, for VST3, that the
--                               host reads the values back), render "reloaded" the same way, then
--                               save again, so the next export hears what the plug-in itself
--                               handed back to Ardour.
--
-- Prints "session check done" at the end; any failure raises a Lua error before that.
local mode, folder, format = arg[1], arg[2], arg[3]
local rate, seconds = 48000, 4
local lira = {
	LV2  = { ARDOUR.PluginType.LV2, "https://qksonido.com/plugins/lira" },
	VST3 = { ARDOUR.PluginType.VST3, "ABCDEF019182FAEB516B736F4C697261" },
}
assert(lira[format], "format must be LV2 or VST3")

-- Parameter id (LV2 property suffix), name as a VST3 host shows it, plain value, normalised value.
local humaniseOff = {
	{ "v0_hum", "Voz 1 humano", 0, 0 }, { "v1_hum", "Voz 2 humano", 0, 0 },
	{ "v2_hum", "Voz 3 humano", 0, 0 }, { "v3_hum", "Voz 4 humano", 0, 0 },
}
local userChoice = {
	{ "root", "Tonalidad", 2, 2 / 11 },
	{ "v2_on", "Voz 3 encendida", 1, 1 },
}

-- LV2 parameters reach Ardour as patch properties named "property-<uri>:<id>", VST3 ones by name.
local function control(proc, setting)
	local auto = proc:to_automatable()
	for p in auto:all_automatable_params():iter() do
		local ac = auto:automation_control(p, false)
		if ac:name() == setting[2] or ac:name() == "property-" .. lira.LV2[2] .. ":" .. setting[1] then
			return ac
		end
	end
	error("Ardour shows no control for " .. setting[1])
end

local function apply(proc, settings)
	for _, s in ipairs(settings) do
		control(proc, s):set_value(format == "LV2" and s[3] or s[4], PBD.GroupControlDisposition.NoGroup)
	end
	-- changes travel through the process thread; let a few cycles pass before saving
	assert(ARDOUR.LuaAPI.wait_for_process_callback(8, 5000), "the engine stopped processing")
end

-- Ardour flushes a plug-in by deactivating and activating it; a render of the track right after
-- must not depend on anything the plug-in heard before.
local function renderAfterRestart(track, proc, name)
	proc:deactivate()
	assert(ARDOUR.LuaAPI.wait_for_process_callback(2, 5000), "the engine stopped processing")
	proc:activate()
	assert(ARDOUR.LuaAPI.wait_for_process_callback(2, 5000), "the engine stopped processing")
	local region = track:bounce_range(0, seconds * rate, ARDOUR.InterThreadInfo(), track:main_outs(), false, name)
	assert(not region:isnil(), "rendering " .. name .. " failed")
end

local function startEngine()
	assert(AudioEngine:set_backend("None (Dummy)", "", ""), "no dummy backend")
	AudioEngine:set_sample_rate(rate)
	assert(AudioEngine:start(false) == 0, "the dummy backend did not start")
end

-- Ardour 7.3 gives Lua no way to set the session range, and its exporter renders exactly that
-- range, so it is written into the saved snapshot as Ardour itself would.
local function addSessionRange(snapshot)
	local path = folder .. "/session/" .. snapshot .. ".ardour"
	local file = assert(io.open(path, "r"))
	local xml = file:read("a")
	file:close()
	local superclockPerSecond = 282240000
	local range = string.format('<Locations><Location id="900001" name="session" start="a0" end="a%d" '
		.. 'flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>', seconds * superclockPerSecond)
	local patched, count = xml:gsub("<Locations/>", range, 1)
	assert(count == 1, "unexpected Locations in " .. path)
	file = assert(io.open(path, "w"))
	file:write(patched)
	file:close()
end

startEngine()

if mode == "create" then
	assert(create_session(folder .. "/session", "lira", rate), "cannot create the session")
	local track = Session:new_audio_track(2, 2, nil, 1, "Voz", -1, ARDOUR.TrackMode.Normal, true):front()

	local singer = ARDOUR.LuaAPI.new_luaproc(Session, "LIRA test singer")
	assert(not singer:isnil(), "the singer script is not in Ardour's script folder")
	track:add_processor_by_index(singer, 0, nil, true)
	local voice = track:bounce_range(0, seconds * rate, ARDOUR.InterThreadInfo(), singer, true, "voz")
	assert(not voice:isnil(), "bouncing the singer failed")
	track:remove_processor(singer, nil, true)
	track:playlist():add_region(voice, Temporal.timepos_t(0), 1, false)

	local proc = ARDOUR.LuaAPI.new_plugin(Session, lira[format][2], lira[format][1], "")
	assert(not proc:isnil(), "Ardour cannot load LIRA " .. format)
	assert(track:add_processor_by_index(proc, 0, nil, true) == 0, "LIRA did not fit on the track")
	assert(proc:signal_latency() == 1344, "latency " .. tostring(proc:signal_latency()) .. ", not 1344")

	apply(proc, humaniseOff)
	Session:save_state("defaults", false, false, false, false, false)
	apply(proc, userChoice)
	renderAfterRestart(track, proc, "live")
	renderAfterRestart(track, proc, "live-again")
	Session:save_state("", false, false, false, false, false)
	close_session()
	addSessionRange("defaults")
	addSessionRange("lira")
elseif mode == "resave" then
	assert(load_session(folder .. "/session", "lira"), "cannot load the session")
	local track = Session:route_by_name("Voz"):to_track()
	local proc = track:nth_plugin(0)
	assert(not proc:isnil() and proc:display_name() == "LIRA", "LIRA is not on the reloaded track")
	if format == "VST3" then
		-- LV2 patch properties are write-only for Ardour 7, so only VST3 values can be read back
		for _, s in ipairs(userChoice) do
			local value = control(proc, s):get_value()
			assert(math.abs(value - s[4]) < 1e-4, s[1] .. " reads " .. value .. " after reload")
		end
	end
	renderAfterRestart(track, proc, "reloaded")
	Session:save_state("", false, false, false, false, false)
	close_session()
else
	error("mode must be create or resave")
end

print("session check done")
