ardour {
	["type"]    = "dsp",
	name        = "LIRA test singer",
	category    = "Utility",
	license     = "MIT",
	author      = "LIRA tests",
	description = [[A sung-like A3 with vibrato and falling harmonics, written over whatever reaches it. The Ardour check bounces it once into the region LIRA then listens to.]]
}

function dsp_ioconfig ()
	return { { audio_in = -1, audio_out = -1 } }
end

local rate = 48000
local n = 0

function dsp_init (r)
	rate = r
end

function dsp_run (ins, outs, n_samples)
	local f0, depth, vibrato = 220.0, 0.012, 5.5
	for s = 1, n_samples do
		local t = (n + s - 1) / rate
		-- closed-form phase of f0 * (1 + depth * sin(2 pi vibrato t))
		local phase = 2 * math.pi * f0 * t - (f0 * depth / vibrato) * math.cos (2 * math.pi * vibrato * t)
		local v = 0
		for k = 1, 6 do v = v + math.sin (k * phase) / k end
		for c = 1, #outs do outs[c]:array ()[s] = 0.25 * v end
	end
	n = n + n_samples
end
